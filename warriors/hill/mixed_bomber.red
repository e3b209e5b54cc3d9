;redcode
;name Mixed Bag
;author Skarmix team
; Alternates DAT bombs and SPL stuns along a step of six.
ptr     DAT #0, #6
start   MOV bomb, @ptr
        ADD #6, ptr
        MOV stun, @ptr
        ADD #6, ptr
        JMP start
bomb    DAT #0, #0
stun    SPL 0
        END start
