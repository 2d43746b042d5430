// The device interface's display texts in English, French and Spanish, and the
// generic input names following a menu-language switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "tests/support/xstring.h"

namespace {

using namespace SkinBinTests;
using SkinBin::Wrapper;

// Runtime language ids.
constexpr XLangId English = 0, French = 1, Spanish = 2;

class TranslationsTest : public SkinBinTest {
 protected:
  // The runtime language is global, so it is put back here rather than at the end of a test body,
  // which a fatal assertion could skip.
  void TearDown() override {
    EwSetLanguage(English);
    SkinBinTest::TearDown();
  }
};

TEST_F(TranslationsTest, TranslatableTextsFollowTheLanguage) {
  Wrapper* wrapper = NewWrapper(false);
  struct Texts {
    const char* english;
    const char* french;
    const char* spanish;
    // Any id other than French or Spanish falls back to the English text.
    const char* In(XLangId language) const {
      return language == French ? french : language == Spanish ? spanish : english;
    }
  };
  const Texts none{"None", "Aucun", "Ninguno"};
  const Texts unknown{"Unknown", "Inconnu", "Desconocido"};
  // Several failure codes can share one text, so codes 2, 6 and 7 are listed together and checked
  // one by one.
  struct Failure {
    std::vector<int32_t> codes;
    Texts texts;
  };
  const Failure failures[] = {
      {{1, 17}, {"No Signal", "Aucun signal", "Sin señal"}},
      {{2, 6, 7},
       {"No broadcast signals could be found. Please ensure your cable  is connected correctly.",
        "Aucun signal de diffusion n'a été trouvé. Veuillez vérifier que votre câble est bien branché.",
        "No se encontraron señales de transmisión. Verifique que el cable esté conectado correctamente."}},
      {{4}, {"Channel Blocked", "Chaîne bloquée", "Canal bloqueado"}},
      {{5, 20},
       {"This program exceeds the rating limit you set.\nPress 'MUTE' to enter PIN.",
        "Cette émission dépasse la limite de classification que vous avez définie.\n"
        "Appuyez sur 'MUTE' pour entrer le code PIN.",
        "Este programa supera el límite de clasificación establecido.\nPresione 'MUTE' para ingresar el PIN."}},
      {{18, 19}, {"Unsupported Video Signal", "Signal vidéo non pris en charge", "Señal de video no compatible"}},
      {{23}, {"Input Lock", "Entrée verrouillée", "Entrada bloqueada"}},
      {{48},
       {"Please re-tune using the menu.", "Veuillez refaire la recherche des chaînes à partir du menu.",
        "Vuelva a sintonizar los canales desde el menú."}},
  };
  // One wrapper built in English serves all three languages, so these texts must be looked up at
  // the time of the call. English comes last to prove that switching back works as well.
  for (XLangId language : {French, Spanish, English}) {
    EwSetLanguage(language);
    EXPECT_EQ(none.In(language), TestSupport::Utf8(Wrapper::GetUsRatingName(0))) << "language " << language;
    for (int32_t id : {25, 30}) EXPECT_EQ(unknown.In(language), TestSupport::Utf8(wrapper->GetSourceName(id))) << id;
    for (const Failure& failure : failures)
      for (int32_t code : failure.codes)
        EXPECT_EQ(failure.texts.In(language), TestSupport::Utf8(Wrapper::GetFailReasonString(code)))
            << "code " << code << ", language " << language;
  }
}

TEST_F(TranslationsTest, UntranslatedTextsReadTheSameInEveryLanguage) {
  Wrapper* wrapper = NewWrapper(false);
  struct Case {
    const char* what;
    // Kept as a function rather than a finished string, so the text is produced after the language
    // has been switched.
    std::function<XString()> text;
    const char* expected;
  };
  // The clock texts use twelve hours with two digits: 21:05 becomes 09:05PM, and hour 0 is written
  // as 12, so 0:30 becomes 12:30AM. Code 16 has an empty text in every language, which differs
  // from a missing translation.
  const Case cases[] = {
      {"failure 3", [] { return Wrapper::GetFailReasonString(3); }, "NO VIDEO"},
      {"failure 16", [] { return Wrapper::GetFailReasonString(16); }, ""},
      {"rating 2", [] { return Wrapper::GetUsRatingName(2); }, "TV-Y7"},
      {"rating 9", [] { return Wrapper::GetUsRatingName(9); }, "PG-13"},
      {"rating 14", [] { return Wrapper::GetUsRatingName(14); }, "NR"},
      {"source 1", [wrapper] { return wrapper->GetSourceName(1); }, "CVBS"},
      {"source 7", [wrapper] { return wrapper->GetSourceName(7); }, "Video 3"},
      {"source 14", [wrapper] { return wrapper->GetSourceName(14); }, "Component 3"},
      {"source 15", [wrapper] { return wrapper->GetSourceName(15); }, "HDMI"},
      {"21:05", [wrapper] { return wrapper->GetTimeAMPM(21, 5); }, "09:05PM"},
      {"0:30", [wrapper] { return wrapper->GetTimeAMPM(0, 30); }, "12:30AM"},
  };
  for (XLangId language : {English, French, Spanish}) {
    EwSetLanguage(language);
    for (const Case& c : cases)
      EXPECT_EQ(c.expected, TestSupport::Utf8(c.text())) << c.what << " in language " << language;
  }
}

// The names expected for sources 0, 6, 12 and 29 in one language.
struct NamesInLanguage {
  XLangId language;
  const char* tuner1;
  const char* video2;
  const char* component;
  const char* tuner2;
};
// The English row must stay first, because the test below uses entry 0 for the wrapper built in
// English.
const NamesInLanguage GenericNames[] = {
    {English, "Tuner 1", "Video 2", "Component", "Tuner 2"},
    {French, "Syntoniseur 1", "Vidéo 2", "Composante", "Syntoniseur 2"},
    {Spanish, "Sintonizador 1", "Video 2", "Componente", "Sintonizador 2"},
};

// Compares the names a wrapper gives now with one row of the table. The label tells whether a
// failure belongs to the new wrapper or to the one built earlier.
void ExpectGenericNames(Wrapper* wrapper, const NamesInLanguage& names, const char* how) {
  EXPECT_EQ(names.tuner1, TestSupport::Utf8(wrapper->GetSourceName(0))) << how << ", language " << names.language;
  EXPECT_EQ(names.video2, TestSupport::Utf8(wrapper->GetSourceName(6))) << how << ", language " << names.language;
  EXPECT_EQ(names.component, TestSupport::Utf8(wrapper->GetSourceName(12))) << how << ", language " << names.language;
  EXPECT_EQ(names.tuner2, TestSupport::Utf8(wrapper->GetSourceName(29))) << how << ", language " << names.language;
}

// The input names are taken in the language of construction and stay so: a
// later switch leaves the table alone.
TEST_F(TranslationsTest, GenericSourceNamesInTheLanguageOfConstruction) {
  // Built before the loop switches the language, while the runtime is still in English.
  Wrapper* first = NewWrapper(false);
  for (const NamesInLanguage& names : GenericNames) {
    EwSetLanguage(names.language);
    // A fresh wrapper is made after the switch, since one takes its names at construction; in the
    // French round it must say "Syntoniseur 1" while the first still says "Tuner 1".
    ExpectGenericNames(NewWrapper(false), names, "constructed");
    ExpectGenericNames(first, GenericNames[0], "built in English");
  }
}

}  // namespace
