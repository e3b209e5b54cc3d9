;redcode
;name Stream
;author Skarmix team
; DJN through the core: lowers the B-field of cell after cell, a nuisance
; to any warrior that counts on its fields, and runs on through it.
start   DJN 0, <-10
        END start
