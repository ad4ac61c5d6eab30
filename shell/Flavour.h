#pragma once
// The game's fixed flavour texts that live in code rather than in master tables: result advice,
// スズネ's rest remarks, the shopkeeper's greetings, the opening narration and the character
// profiles of the maker page. Screens pick from these lists; nothing here has behaviour.

#include <string>
#include <vector>

namespace flavour {

// Result screen advice: one line is drawn uniformly from the list for the outcome.
// 11 lines for a failed sortie and 9 for a won one; three lines appear in both lists.
extern const std::vector<std::string> resultAdviceLose;
extern const std::vector<std::string> resultAdviceWin;

// スズネ's 17 remarks, shown on the rest screen and posted by the rest share.
extern const std::vector<std::string> suzuneRemarks;

// The shopkeeper's 7 greetings; one is drawn each time the shop opens.
extern const std::vector<std::string> shopGreetings;

// The opening: 12 lines of narration, then the prompt as the 13th and last line.
extern const std::vector<std::string> openingNarration;
extern const std::string openingPrompt;
extern const std::vector<std::string> openingTalkScript; // narration followed by the prompt (13)

// Profiles of ペルカ, ミルテ, スズネ and ネココ (maker page types 1 to 4), each a few "◆" lines
// followed by the lists "◆好きなもの" and "◆嫌いなもの".
extern const std::vector<std::string> characterProfiles;
// The maker page's profile text by type 1 to 5 (index type − 1): the four profiles, then the
// shopkeeper, who has no profile and shows her picture id "rokuna".
extern const std::vector<std::string> characterDetail;

} // namespace flavour
