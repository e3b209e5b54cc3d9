;redcode
;name Lone Imp
;author Skarmix team
; Moves itself one cell ahead, forever. Hard to kill, kills nothing.
imp     MOV 0, 1
        END imp
