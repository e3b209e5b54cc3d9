;redcode
;name Zero Seeker
;author Skarmix team
; Looks for a cell whose B-field is not zero (empty cells have zero) and
; bombs it, then looks on.
step    EQU 7
ptr     DAT #0, #12
start   ADD #step, ptr
        JMZ start, @ptr
        MOV bomb, @ptr
        JMP start
bomb    DAT #0, #0
        END start
