# A deliberately failing script: the run must stop at line 6 with exit status 1.
launch
wait 1
expect scene Opening
# the opening is not the shop:
expect scene ShopScene
expect scene Opening
