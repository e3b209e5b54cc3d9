;redcode
;name Stepper
;author Skarmix team
; A bomber whose numbers all come from EQU symbols and expressions: an EQU
; text naming another symbol, precedence, a unary minus and parentheses.
step    EQU 3*(1+4)-1       ; 14
twice   EQU step*2          ; resolved one round after step
ptr     DAT #0, #-twice+1   ; -27: the first bomb lands behind us
start   ADD #step, ptr
        MOV ptr, @ptr
        JMP start-(10-9)+1
        END start
