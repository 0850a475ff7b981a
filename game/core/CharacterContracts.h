// What the characters ask of a building beside them: the Billabong basketry's photo quest
// board, shown when Jen gives her photo quest. The building that has the board implements it.
#pragma once

namespace miravel {

class IPhotoBoard {
public:
    virtual ~IPhotoBoard() = default;
    // Shows the board and brings the view to it; gives the game back ("game") when done.
    virtual void photoboard() = 0;
};

}  // namespace miravel
