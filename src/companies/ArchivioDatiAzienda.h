#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The data of the company in line that its two cards edit: the general data
// (the single rows of DatiStudio and DatiFatturaElettronica of the company
// database and the two switches of its catalogue row) and the document
// customisations (titles, heading, footers, logo switch and e-mail signature
// of DatiStudio, and the logo LOGO.IMG of the company folder).
//
// Values travel in card form, by column name: texts as QString (never
// null), amounts as Currency or an invalid QVariant for an empty field,
// switches as bool, the date of the professional register as "dd/mm/yyyy"
// text ("" for none). The catalogue switches are "Delega" and
// "AttivaFatturaPA"; FlagSezionale is the second numbering ticked (bool).
//
// Every statement binds its values. A save that fails raises Errore with an
// Italian text and leaves the company database, the catalogue and the
// session caches as they were.
class ArchivioDatiAzienda
{
public:
    using Valori = QHash<QString, QVariant>;

    // The general data as stored: which rows were there, and their values.
    struct DatiGenerali
    {
        bool rigaCatalogo = false;
        bool rigaStudio = false;
        bool rigaFattura = false;
        Valori valori; // only the keys of the rows found
    };

    // azienda: the company database; catalogo: CatalogoDitte; tabelle: the
    // code tables (for the short labels of the session cache).
    ArchivioDatiAzienda(std::shared_ptr<tqGestioneTabelle::Connessione> azienda,
                        std::shared_ptr<tqGestioneTabelle::Connessione> catalogo,
                        std::shared_ptr<tqGestioneTabelle::Connessione> tabelle);

    // The columns of the general data, in the order they are written.
    static const QStringList &CampiStudio();
    static const QStringList &CampiFattura();

    // The general data of the company cCodice (its catalogue row by code).
    // Loading turns a missing text into "", a missing AlqAR into 0 and keeps
    // the other missing amounts missing; the VAT codes of the contributions
    // lose their blanks; FlagSezionale is ticked for 1 only.
    DatiGenerali LeggiDatiGenerali(const QString &cCodice) const;

    // Saves the general data of the company in line cCodice: DatiStudio
    // (its row must exist) and DatiFatturaElettronica (added when missing)
    // in one transaction; after that commit the catalogue row's switches,
    // with its name and key when the name differs from the cached one, in a
    // second transaction (a missing catalogue row rolls it back). The
    // session cache takes the new values after the company commit, the new
    // name (and the main window's label) after the catalogue commit.
    void SalvaDatiGenerali(const QString &cCodice, const Valori &valori);

    // The customisations: DescrizioneDocumento, DescrizioneDocumentoNC,
    // DescrizioneDocumentoPF, IntestazioneColonna1, PrimaRigaInFattura,
    // Piede1 to Piede4, FirmaEMail (texts) and StampaLogo (bool). False when
    // DatiStudio has no row.
    [[nodiscard]] bool LeggiPersonalizzazioni(Valori &valori) const;

    // Saves them in one transaction. When cCopiaLogo names an existing file
    // it becomes the LOGO.IMG of cCartellaAzienda: written beside it under a
    // temporary name before the commit and put in its place after it; the
    // working copy is then removed. The cached titles and the session value
    // StampaLogo follow the commit.
    void SalvaPersonalizzazioni(const Valori &valori, const QString &cCartellaAzienda, const QString &cCopiaLogo);

    static const QStringList &CampiPersonalizzazioni();

    // The logo's file name in the company folder and in the program folder.
    static inline const QString NomeLogo = QStringLiteral("LOGO.IMG");
    // The largest picture taken as a logo.
    static constexpr qint64 LimiteLogo = 32LL * 1024 * 1024;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_catalogo;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_tabelle;
};
