;redcode
;name Paper Kite
;author Skarmix team
; A replicator that drops a bomb before each copy: it spreads and bombs.
gap     EQU 2311
size    EQU last-src+1
src     DAT #0, #0
dst     DAT #0, #0
start   MOV #size, src
        ADD #gap, dst
        MOV bomb, <dst
        ADD #size+1, dst
copy    MOV <src, <dst
        JMN copy, src
        SPL @dst
last    JMP start
bomb    DAT #0, #0
        END start
