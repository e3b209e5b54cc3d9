;redcode
;name Careful Seeker
;author Skarmix team
; A B-field scanner that passes over its own code: SLT skips the bombing
; while the pointer still lies within the code.
step    EQU 9
len     EQU last-ptr+1
ptr     DAT #0, #len
start   ADD #step, ptr
        JMZ start, @ptr
        SLT #len, ptr
        JMP start
        MOV bomb, @ptr
last    JMP start
bomb    DAT #0, #0
        END start
