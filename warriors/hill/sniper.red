;redcode
;name Sniper
;author Skarmix team
; Waits a while, then bombs with a very long step: a slow start against a
; warrior that spreads itself thin.
step    EQU 1601
wait    DAT #0, #200
start   DJN start, wait
ptr     MOV bomb, @at
        ADD #step, at
        JMP ptr
at      DAT #0, #step
bomb    DAT #0, #0
        END start
