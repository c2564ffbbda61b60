# The terminal backend and the choice of backend (library kelpo_terminal).
