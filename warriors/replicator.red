;redcode
;name Budding
;author Skarmix team
; A splitting replicator: copies its whole body to a spot gap cells ahead,
; starts a process in the copy with SPL, moves the spot on and copies again.
; Every copy does the same from where it stands.
gap     EQU 1009
size    EQU last-ctr+1      ; cells in the body, ctr to last
ctr     DAT #0, #0          ; cells still to copy
dst     DAT #0, #gap        ; where the copy goes, counted from here
start   MOV #size, ctr
        ADD #size, dst
copy    MOV <ctr, <dst      ; last cell first, down to ctr
        JMN copy, ctr
        ADD #2, dst         ; the copy's start
        SPL @dst
        ADD #gap-2, dst     ; the next spot
last    JMP start
        END start
