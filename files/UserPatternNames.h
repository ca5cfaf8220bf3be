#pragma once
// The importer's view of the 1,000 user drum-pattern names. The parameter model holds the names; its holder
// registers itself here while it exists, and the importer passes the names' chunk over while nothing is
// registered. Main thread.

class IUserPatternNames
{
public:
    static constexpr int kCount = 1000;

    virtual ~IUserPatternNames() = default;
    // Gives name index the default text "InitDrumPattern".
    virtual void setinitstring(int index) = 0;
    // Stores at most 24 characters, padded with blanks; false, and the old text stays, for an empty text.
    virtual bool SetString(int index, const char* text) = 0;

    // Null while there is no holder.
    static IUserPatternNames* instance();
    static void setInstance(IUserPatternNames* names);
};
