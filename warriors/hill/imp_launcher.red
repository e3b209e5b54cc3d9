;redcode
;name Imp Nursery
;author Skarmix team
; Keeps starting plain imps at spots far apart, one every few cycles, until
; it runs out of processes.
gap     EQU 997
spot    DAT #0, #gap
start   MOV imp, @spot
        SPL @spot
        ADD #gap, spot
        JMP start
imp     MOV 0, 1
        END start
