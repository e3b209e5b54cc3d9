;redcode
;name Hammer and Imp
;author Skarmix team
; A dwarf that sends an imp out first, so that a draw is kept when the
; dwarf is killed.
bomb    DAT #0
start   SPL imp
loop    ADD #4, bomb
        MOV bomb, @bomb
        JMP loop
imp     MOV 0, 1
        END start
