;redcode
;name Long Stride
;author Skarmix team
; Bombs with a step of 3364 (a multiple of four), so the bombs spread over
; the core at once and still never land on the code.
step    EQU 3364
bomb    DAT #0
start   ADD #step, bomb
        MOV bomb, @bomb
        JMP start
        END start
