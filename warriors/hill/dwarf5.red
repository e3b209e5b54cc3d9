;redcode
;name Dwarf Five
;author Skarmix team
; A dwarf that bombs every fifth cell, with its pointer kept apart.
ptr     DAT #0, #5
start   MOV bomb, @ptr
        ADD #5, ptr
        JMP start
bomb    DAT #0, #0
        END start
