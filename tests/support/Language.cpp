#include "support/Language.h"

#include "install/Language.h"
#include "platform/SystemWrapper.h"
#include "support/RealSystem.h"

namespace morlune::test {

namespace {

class PrefersLanguage : public SystemWrapper {
  public:
    explicit PrefersLanguage(std::string tag)
        : SystemWrapper(test::realSystem()), tag_(std::move(tag)) {}
    Environment environment() override { return {{"LANGUAGE", tag_}}; }

  private:
    std::string tag_;
};

void prefer(const std::string& tag) {
    PrefersLanguage system(tag);
    Language::decide(system);
}

}  // namespace

UseLanguage::UseLanguage(const std::string& tag) {
    prefer(tag);
}
UseLanguage::~UseLanguage() {
    prefer("en");
}

std::string languageName(const testing::TestParamInfo<const char*>& info) {
    return std::string(info.param).substr(0, 2);
}

}  // namespace morlune::test
