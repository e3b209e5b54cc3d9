;redcode
;name Seed Pod
;author Skarmix team
; Copies its body 1553 cells ahead, starts a process there and carries on
; copying from the new spot: ever more copies, each copying too.
gap     EQU 1553
size    EQU last-src+1
src     DAT #0, #0
dst     DAT #0, #0
start   MOV #size, src
        MOV #size+gap, dst
copy    MOV <src, <dst
        JMN copy, src
        SPL @dst
        JMP start
last    DAT #0, #0
        END start
