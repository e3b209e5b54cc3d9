;redcode
;name Fang
;author Skarmix team
; Bombs with JMP fangs that lead the processes of whoever runs into one to
; a pit, where they spin; every so often the pit is closed with a DAT for a
; moment, which kills all of them.
step    EQU 8
ptr     DAT #0, #8
start   ADD #step, ptr
        SUB #step, fang
        MOV fang, @ptr
        DJN start, count
        MOV #40, count
        MOV shut, pit
        MOV open, pit
        JMP start
count   DAT #0, #40
fang    JMP pit-ptr
open    SPL 0
shut    DAT #0, #0
pit     SPL 0
        END start
