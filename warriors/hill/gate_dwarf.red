;redcode
;name Gatekeeper
;author Skarmix team
; A dwarf with a second process that keeps lowering the cell behind the code:
; an imp that crawls in meets a changed cell and falls.
gate    DAT #0, #0
bomb    DAT #0, #0
start   SPL keep
loop    ADD #4, bomb
        MOV bomb, @bomb
        JMP loop
keep    MOV gate, <gate
        JMP keep
        END start
