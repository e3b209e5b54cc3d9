;redcode
;name Cannon
;author Skarmix team
; Fires predecrement bombs backwards through the core: every MOV lowers the
; pointer first, then writes a DAT where it points.
ptr     DAT #0, #-2
start   MOV bomb, <ptr
        MOV bomb, <ptr
        MOV bomb, <ptr
        JMP start
bomb    DAT #0, #0
        END start
