;redcode
;name Bouncer
;author Skarmix team
; Bombs with SUB instead of MOV: it breaks the fields of what it hits
; rather than the instruction, a slower way to disturb a warrior.
step    EQU 12
ptr     DAT #0, #step
start   SUB hit, @ptr
        ADD #step, ptr
        JMP start
hit     DAT #7, #7
        END start
