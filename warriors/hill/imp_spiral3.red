;redcode
;name Trio Spiral
;author Skarmix team
; Three imps a third of the core apart (3 x 2667 = 8001): each copies the
; imp to the next one's cell just before that one runs. Launched so that
; the processes stand in the queue in core order.
step    EQU 2667
start   SPL two
        SPL three
        JMP imp+step
two     JMP imp
three   JMP imp+step+step
imp     MOV 0, step
        END start
