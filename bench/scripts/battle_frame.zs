# The battle frame of the browser figures: the coin shower of a beaten enemy with a log of 200
# lines, 300 frames each updated and drawn on the 1080 x 1920 software canvas. The same script
# runs natively (zarvok run bench/scripts/battle_frame.zs) and in the page
# (index.html?run=bench/scripts/battle_frame.zs); tests/web/battle_frame.mjs runs both.
measure battle-frame 300 200
