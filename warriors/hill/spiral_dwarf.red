;redcode
;name Spiral Smith
;author Skarmix team
; A dwarf that first sends out a three-point imp spiral (3 x 2667 = 8001),
; so that the dwarf can be killed and the round still held.
step    EQU 2667
bomb    DAT #0
dwarf   ADD #4, bomb
        MOV bomb, @bomb
        JMP dwarf
start   SPL dwarf
        SPL two
        SPL three
        JMP imp+step
two     JMP imp
three   JMP imp+step+step
imp     MOV 0, step
        END start
