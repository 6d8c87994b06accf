// Qt's own texts (standard dialogs, Yes/No buttons, file dialogs) in the interface language.
#pragma once

namespace tessaly::app {

// Installs Qt's translation of its own texts for `language` (the parameter record's value:
// 1 French, 2 English) on the running application, replacing one installed before. Without
// the translation files Qt's built-in English texts stay.
void InstallQtTranslations(int language);

} // namespace tessaly::app
