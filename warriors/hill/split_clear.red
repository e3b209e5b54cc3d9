;redcode
;name Twin Sweepers
;author Skarmix team
; Two processes clear the core in opposite directions.
up      DAT #0, #6
down    DAT #0, #-2
start   SPL back
fore    MOV bomb, <up
        ADD #2, up
        JMP fore
back    MOV bomb, <down
        JMP back
bomb    DAT #0, #0
        END start
