#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A VAT code: a row of SigleIva.
struct SiglaIva
{
    qint32 id = 0; // 0: not saved yet
    QString codice;
    QString descrizione;
    Currency aliquota;
    int natura = 0; // 0 none, 1 to 7 the natures N1 to N7
    QString siglaContabilita;
    QString aswTipoEsenzione; // the exemption reference (ASWSigleIva.AswCod)
    bool esenzioneBollo = false;
    QString nuovaNatura;
    bool nuovo = false;
};

// What the card hands over on a save: the typed values, and the stamp-duty
// box as it shows (ticked: the code's amounts count towards stamp duty).
struct SchedaSiglaIva
{
    qint32 id = 0;
    QString codice;
    QString descrizione;
    Currency aliquota;
    int natura = 0;
    QString siglaContabilita;
    QString aswTipoEsenzione;
    bool marcaBollo = true;
};

// An exemption reference of the code tables (ASWSigleIva).
struct RiferimentoNormativo
{
    QString natura; // AswNatura, "N" + digit [+ sub-nature]
    QString descrizione;
    bool esenteBollo = false;
};

// The VAT codes of one company database, with the exemption references of
// the code tables. Every change runs in one transaction; a refused change
// throws Errore(Rifiutata) whose description is the Italian message to show,
// a database failure the data layer's Errore. Codes compare trimmed and
// without regard to case; every value is bound, never spliced into the SQL.
class ArchivioSigleIva
{
public:
    // Error number of a change the rules refuse.
    static constexpr int Rifiutata = 5;

    // The card's field checks, as the frame runs them ("@VALORE" stands for
    // the typed code): a code already stored, and an exemption reference of
    // the code tables with its description (field Des).
    static QString QueryCodiceEsistente();
    static QString QueryTipoEsenzione();

    // Where a VAT code may be in use; a code in use is not deleted.
    enum class Uso {
        Nessuno,
        Prestazioni,       // Programmi.CodSiglaIva
        Addebiti,          // ImportiDaFatturare.CodSiglaIva of a charge not invoiced yet
        Rubrica,           // Rubrica.CodSiglaIvaEsenzione
        DatiAzienda,       // DatiStudio.CodSiglaIvaCassa1 / 2
        InterventiPratiche // Interventi.SiglaIva
    };
    // The message that refuses the delete of a code in that use.
    static QString MessaggioUso(Uso uso);
    static const QString MessaggioSiglaEliminata;
    static const QString MessaggioSiglaInesistente;
    // A code that another row holds (%1: the code); thrown as
    // Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;

    // tabelle: the code tables (dbTabelle), needed by the references and by
    // a save (the nature of the reference); may be null otherwise.
    explicit ArchivioSigleIva(std::shared_ptr<tqGestioneTabelle::Connessione> azienda,
                              std::shared_ptr<tqGestioneTabelle::Connessione> tabelle = nullptr);

    // The code of that Id; nothing when there is none.
    std::optional<SiglaIva> Leggi(qint32 id);
    // The code whose trimmed Codice equals the trimmed text; nothing when none.
    std::optional<SiglaIva> Cerca(const QString &codice);

    // Saves the card and returns its Id (a new one for id 0). Codice is
    // aligned (upper case, trimmed, digits right-aligned to 5); the stamp
    // exemption is kept only for a code with a nature (the inverse of the
    // box); NuovaNatura is the reference's nature for a zero rate, else "";
    // Nuovo is set. Refused when the row of a saved code has gone, and
    // (CodiciErrore::CodiceDuplicato) when another row holds the code, checked
    // under the save's write lock since another PC may have stored it after
    // the card checked it (a saved code that keeps its code is not checked).
    qint32 Salva(const SchedaSiglaIva &scheda);

    // The first use of the code found, in the order of Uso; Nessuno when none.
    Uso Utilizzo(const QString &codice);
    // Deletes the code of that Id; refused (MessaggioUso) while it is in use.
    // A row already gone is no error.
    void Elimina(qint32 id);

    // Replaces the code vecchio by nuovo (aligned) in every service whose
    // trimmed code is vecchio; services without a code are not touched.
    // Refused when nuovo is not a VAT code. Returns the services changed.
    int SostituisciInPrestazioni(const QString &vecchio, const QString &nuovo);

    // The reference whose AswCod equals the text exactly; nothing when none.
    std::optional<RiferimentoNormativo> Riferimento(const QString &aswCod);
    // NaturaRiferimento: its AswNatura; "" when there is none.
    QString NaturaRiferimento(const QString &aswCod);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_tabelle;
};
