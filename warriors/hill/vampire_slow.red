;redcode
;name Leech
;author Skarmix team
; A vampire with a wide step that only ever traps: its pit holds whoever
; it catches for the rest of the round.
step    EQU 2372
ptr     DAT #0, #0
start   ADD #step, ptr
        SUB #step, fang
        MOV fang, @ptr
        JMP start
fang    JMP pit-ptr
pit     JMP 0
        END start
