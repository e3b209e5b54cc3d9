;redcode
;name Sweeper
;author Skarmix team
; Clears the core behind it one cell a cycle with DATs, from just behind the
; code all the way round, then keeps sweeping.
ptr     DAT #0, #-1
start   MOV bomb, <ptr
        JMP start
bomb    DAT #0, #0
        END start
