;redcode
;name Fifth Stride
;author Skarmix team
; Step 3315, a multiple of five: every fifth cell, visited out of order.
step    EQU 3315
ptr     DAT #0, #step
start   MOV bomb, @ptr
        ADD #step, ptr
        JMP start
bomb    DAT #0, #0
        END start
