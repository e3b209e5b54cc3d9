;redcode
;name Twin Imps
;author Skarmix team
; Two plain imps, one behind the other: if one is bombed the other goes on.
start   SPL second
first   MOV 0, 1
second  JMP 50
        END start
