;redcode
;name Sitter
;author Skarmix team
; Does nothing but wait in a small loop: it loses to anything that bombs and
; ties with anything that does not.
start   JMP 0
        END start
