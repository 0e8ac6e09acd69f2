#pragma once
// Every screen of the game is a scene: a small state machine whose step the scene manager runs once
// per frame. A scene's state table starts with Start (the fade-in) and ends with Exit (the fade-out
// and hand-over); the entries between are its own handlers. State -1 means Init is still to run.
#include <vector>

class SceneManager;

enum SceneType {
    kSceneTitle = 0,
    kSceneIntermission = 1,
    kSceneWorldMap = 2,
    kSceneStage = 3,
    kSceneBattle = 4,
};
inline constexpr int kSceneTypeCount = 5;

class Scene {
public:
    explicit Scene(SceneType type) : type_(type) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void Run() {}
    virtual void Init() {}
    virtual void Start() {}
    virtual void Exit() {}

    [[nodiscard]] SceneType Type() const { return type_; }
    [[nodiscard]] int ExitState() const { return static_cast<int>(states_.size()) - 1; }

    int state = -1;
    int subState = 0;

protected:
    using StateHandler = void (Scene::*)();

    // The derived constructor builds the table: Start first, its own handlers, Exit last.
    void BeginStateTable();
    template <class Derived>
    void AddState(void (Derived::*handler)())
    {
        states_.push_back(static_cast<StateHandler>(handler));
    }
    void EndStateTable();

    // One frame as every scene runs it: the manager's input step for the buttons of buttonMask, Init
    // on the first frame (a thrown text closes the program in order), then the current state's
    // handler. buttonMask names the buttons that act once per press in this scene (kButtonDecide,
    // kButtonCancel, ...).
    void RunFrame(int buttonMask);

    // The manager that made this scene; a scene made outside one (in a test) belongs to
    // gSceneManager.
    [[nodiscard]] SceneManager& Manager() const;

    // Names the successor and enters the exit state.
    void LeaveTo(SceneType next);
    // What becomes of the scene once it has handed over.
    enum class AfterExit {
        kRelease,   // keep flag 0: deleted at the switch; were it kept, the next Run starts with Init
        kKeepAlive, // keep flag 1: survives the switch and resumes in Start when current again
    };
    // The fade-out is complete: hand over to the successor.
    void CompleteExit(AfterExit after = AfterExit::kRelease);

private:
    friend class SceneManager; // sets manager_ when it makes the scene

    SceneType type_;
    std::vector<StateHandler> states_;
    SceneManager* manager_ = nullptr;
};
