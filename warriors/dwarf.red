;redcode
;name Dwarf
;author Skarmix team
; A bomber: drops a DAT on every fourth cell, round the whole core. The
; bomb's own B-field is the pointer, so the bomb lands on its target.
step    EQU 4
bomb    DAT #0
start   ADD #step, bomb     ; next target
        MOV bomb, @bomb     ; the bomb goes where its B-field points
        JMP start
        END start
