;redcode
;name Pair Watcher
;author Skarmix team
; Compares two cells half a step apart; where they differ it bombs both.
step    EQU 10
a       DAT #0, #20
b       DAT #0, #25
start   ADD #step, a
        ADD #step, b
        CMP @a, @b
        JMP found
        JMP start
found   MOV bomb, @a
        MOV bomb, @b
        JMP start
bomb    DAT #0, #0
        END start
