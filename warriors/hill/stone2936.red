;redcode
;name Eighth Stride
;author Skarmix team
; Step 2936, a multiple of eight: a thousand bombs, then the round again.
step    EQU 2936
bomb    DAT #0
start   ADD #step, bomb
        MOV bomb, @bomb
        JMP start
        END start
