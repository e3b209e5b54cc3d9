;redcode
;name Lookout
;author Skarmix team
; A CMP scanner: compares two cells some distance apart, moving both on by
; step each round. Where they differ something lives, and both cells get a
; bomb.
step    EQU 7
gap     EQU 12
scan    ADD #step, a
        ADD #step, b
        CMP @a, @b          ; equal: skip the jump to hit
        JMP hit
        JMP scan
hit     MOV bomb, @a
        MOV bomb, @b
        JMP scan
a       DAT #0, #gap
b       DAT #0, #gap+gap
bomb    DAT #0, #0
        END scan
