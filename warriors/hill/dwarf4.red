;redcode
;name Dwarf Four
;author Skarmix team
; Drops a DAT on every fourth cell. Four divides the core, so the bombs
; never hit the three cells of code, only the bomb itself.
bomb    DAT #0
start   ADD #4, bomb
        MOV bomb, @bomb
        JMP start
        END start
