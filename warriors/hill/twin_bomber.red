;redcode
;name Two Hands
;author Skarmix team
; Two bombs a loop: one ahead of the code, one behind, both moving out.
ahead   DAT #0, #8
behind  DAT #0, #-8
start   MOV ahead, @ahead
        MOV behind, @behind
        ADD #8, ahead
        SUB #8, behind
        JMP start
        END start
