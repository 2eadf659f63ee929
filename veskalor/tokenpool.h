#pragma once
// The tokens of one of veskalor's pipelines, used again once written, so
// that a long pass neither allocates nor frees memory per token: the input
// stage takes a token written earlier before it makes a new one, and the
// last stage gives each back. A header of the passes alone.
#include <oneapi/tbb/concurrent_queue.h>

#include <memory>
#include <vector>

template <class Token>
class TokenPool {
public:
    // A token written earlier, or a new one once prepare has made it ready.
    template <class Prepare>
    Token& take(Prepare prepare) {
        Token* token = nullptr;
        if (!written_.try_pop(token)) {
            made_.push_back(std::make_unique<Token>());
            token = made_.back().get();
            prepare(*token);
        }
        return *token;
    }
    Token& take() {
        return take([](Token&) {});
    }

    void giveBack(Token& token) { written_.push(&token); }

private:
    std::vector<std::unique_ptr<Token>> made_;  // the input stage's only
    oneapi::tbb::concurrent_queue<Token*> written_;
};
