;redcode
;name Imp
;author Skarmix team
; The smallest warrior there is: it copies itself into the next cell and
; follows the copy, forever.
imp     MOV 0, 1
        END imp
