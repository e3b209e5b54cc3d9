;redcode
;name Spreader
;author Skarmix team
; Starts many processes at once on one bombing loop: slower each, but it
; dies only when all of them are hit.
ptr     DAT #0, #17
start   SPL 1
        SPL 1
        SPL 1
loop    MOV bomb, @ptr
        ADD #17, ptr
        JMP loop
bomb    DAT #0, #0
        END start
