;redcode
;name Stunner
;author Skarmix team
; Bombs with SPL 0: a process that runs into one keeps splitting in place
; and starves the rest of its warrior. Every fourth cell, as a dwarf.
ptr     DAT #0, #4
start   MOV stun, @ptr
        ADD #4, ptr
        JMP start
stun    SPL 0
        END start
