;redcode
;name Stun Seeker
;author Skarmix team
; Scans by B-field and drops SPL 0 stuns where it finds something, then a
; DAT next to it.
step    EQU 13
ptr     DAT #0, #15
start   ADD #step, ptr
        JMZ start, @ptr
        MOV stun, @ptr
        MOV bomb, <ptr
        JMP start
stun    SPL 0
bomb    DAT #0, #0
        END start
