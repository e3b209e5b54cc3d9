;redcode
;name Tar Pit
;author Skarmix team
; Bombs with JMP 0: whoever runs into it stands still for the rest of the
; round, which makes a tie of a round it cannot win.
ptr     DAT #0, #6
start   MOV tar, @ptr
        ADD #6, ptr
        JMP start
tar     JMP 0
        END start
