/*
 * Puts one object behind nine service interfaces, so that company-session code can run without the
 * real subsystems, and builds the small code-tables database it reads. Constructing ServiziFinti
 * registers it with the services and takes over the message responder; destroying it undoes both.
 * A test first fills the answer fields and the queue of replies, then runs the code, then reads
 * the log, the messages and the window state the calls left. CreaTabelle has to come before
 * ApriTabelle, which opens the file written by the former.
 */
#pragma once

// Helpers of the company-session tests: fakes of the later subsystems that
// write every call into one log (messages too, so that the order of calls
// and messages can be asserted) and a small code-tables database; the data
// folder in a temporary directory and the fixture companies are the shared
// ones (support/AziendaDiProva.h).

#include "support/AziendaDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"

#include <QDir>
#include <QHash>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>

namespace AziendaDiProva {

namespace tg = tqGestioneTabelle;

// Gives fixed words for the log, so a test can look up an entry such as "Abilita(false)" as plain
// text.
inline QString sn(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Every later subsystem at once, each call written into log.
class ServiziFinti final : public ServiziAzienda::FinestraPrincipale,
                           public ServiziAzienda::BarraIcone,
                           public ServiziAzienda::RegistroUtenti,
                           public ServiziAzienda::LetturaXml,
                           public ServiziAzienda::FlussiSdI,
                           public ServiziAzienda::HubSdI,
                           public ServiziAzienda::FinestraPratiche,
                           public ServiziAzienda::FinestraSigleIva,
                           public ServiziAzienda::LibreriaClassi
{
public:
    // Hands the bare address of this object to the nine registration calls and to the responder,
    // so it has to stay alive while the code under test runs.
    ServiziFinti()
    {
        using namespace ServiziAzienda;
        RegistraFinestraPrincipale(this);
        RegistraBarraIcone(this);
        RegistraRegistroUtenti(this);
        RegistraLetturaXml(this);
        RegistraFlussiSdI(this);
        RegistraHubSdI(this);
        RegistraFinestraPratiche(this);
        RegistraFinestraSigleIva(this);
        RegistraLibreriaClassi(this);
        // The earlier responder is kept for the destructor. A message enters both lists: the whole
        // request in messaggi, its title alone in log, where its place among the service calls can
        // be compared.
        m_precedente = tqSistema::ImpostaRisponditoreMessaggi([this](const tqSistema::RichiestaMessaggio &r) {
            messaggi << r;
            log << QStringLiteral("Messaggio(") + r.titolo + QLatin1Char(')');
            // Replies are used in the order queued, one for each message; once the queue is empty
            // the default for the message style is given. With one queued reply and two messages,
            // the first gets the reply and the second the default.
            return risposte.isEmpty() ? tqSistema::RispostaPredefinita(r.stile) : risposte.dequeue();
        });
    }
    ~ServiziFinti() override
    {
        using namespace ServiziAzienda;
        // The null registrations take back the address given in the constructor; without them a
        // later service call would reach a destroyed object.
        RegistraFinestraPrincipale(nullptr);
        RegistraBarraIcone(nullptr);
        RegistraRegistroUtenti(nullptr);
        RegistraLetturaXml(nullptr);
        RegistraFlussiSdI(nullptr);
        RegistraHubSdI(nullptr);
        RegistraFinestraPratiche(nullptr);
        RegistraFinestraSigleIva(nullptr);
        RegistraLibreriaClassi(nullptr);
        // The responder lambda captured this, so it must be replaced before the object goes away.
        tqSistema::ImpostaRisponditoreMessaggi(m_precedente);
    }
    // A copy would not be the registered object, yet its destructor would clear the registrations
    // of the original.
    ServiziFinti(const ServiziFinti &) = delete;
    ServiziFinti &operator=(const ServiziFinti &) = delete;

    // What was called, in order.
    QStringList log;
    QList<tqSistema::RichiestaMessaggio> messaggi;
    // Filled by the test before the messages arrive; azzera leaves it alone, so unused replies
    // carry over to the next phase.
    QQueue<quint8> risposte;

    // Main-window state as the calls left it.
    bool abilitata = true;
    bool opzioniAttive = false;
    QString didascalia;
    QString suggerimento;
    // What the cache held when the recent-companies entry arrived.
    QString titoloAllaVoceRecente;

    // Answers of the e-invoice services.
    QString xmlDeleghe;               // what LeggiDocumentoXml gives
    // Looked up by the exact element name; a name not listed gives an empty string.
    QHash<QString, QString> elementi; // element name -> text
    QString scartati;
    bool sigleIvaAperta = false;
    // A call that fails (its name), with this error.
    QString chiamataCheFallisce;

    // Starts a new phase of a test: forgets what was recorded but keeps the configured answers,
    // the simulated failure and the window state.
    void azzera()
    {
        log.clear();
        messaggi.clear();
    }
    QStringList titoliMessaggi() const
    {
        QStringList t;
        for (const auto &m : messaggi)
            t << m.titolo;
        return t;
    }
    // Compares the whole entry and gives -1 when it is absent. An order check should therefore
    // also make sure the earlier entry exists, since -1 is lower than any real position.
    int posizione(const QString &voce) const { return int(log.indexOf(voce)); }
    // Position of the first entry that starts with the text; -1 when none.
    int posizioneInizio(const QString &inizio) const
    {
        for (int i = 0; i < log.size(); ++i)
            if (log.at(i).startsWith(inizio))
                return i;
        return -1;
    }

    // FinestraPrincipale
    QWidget *Finestra() override { return nullptr; }
    void AttivaOpzione(int nKey, bool lAbilita) override
    {
        // Recording comes before the state change here and in the other window calls: when a
        // failure is simulated, the call is in the log but the state stays as it was.
        registra(QStringLiteral("AttivaOpzione(%1,%2)").arg(nKey).arg(sn(lAbilita)));
        opzioniAttive = lAbilita;
    }
    void Abilita(bool lAbilita) override
    {
        registra(QStringLiteral("Abilita(%1)").arg(sn(lAbilita)));
        abilitata = lAbilita;
    }
    void AggiungiRecente(const QString &cVoce) override
    {
        registra(QStringLiteral("AggiungiRecente(") + cVoce + QLatin1Char(')'));
        // Taken at the moment of the call, because the cached title may change later and a check
        // at the end could not tell what it was now.
        titoloAllaVoceRecente = mDittaInLinea::TitoloFattura();
    }
    void DisplayMRUList() override { registra(QStringLiteral("DisplayMRUList")); }
    void SelezionataVoce(const QString &cChiave, bool lSelezionata) override
    {
        registra(QStringLiteral("SelezionataVoce(%1,%2)").arg(cChiave, sn(lSelezionata)));
    }
    void ImpostaSpazioInfo(const QString &cDidascalia, const QString &cSuggerimento) override
    {
        // The entry carries the caption only; the tooltip is to be checked through suggerimento.
        registra(QStringLiteral("ImpostaSpazioInfo(") + cDidascalia + QLatin1Char(')'));
        didascalia = cDidascalia;
        suggerimento = cSuggerimento;
    }
    void ScaricaAbout() override { registra(QStringLiteral("ScaricaAbout")); }

    // BarraIcone
    void EliminaIconeForm() override { registra(QStringLiteral("EliminaIconeForm")); }

    // RegistroUtenti
    void RegistraEvento(const QString &cEvento, int nNumero) override
    {
        registra(QStringLiteral("RegistraEvento(%1,%2)").arg(cEvento).arg(nNumero));
    }

    // LetturaXml
    QString LeggiDocumentoXml(const QString &cFile, bool lNormalizza) override
    {
        registra(QStringLiteral("LeggiDocumentoXml(%1,%2)").arg(cFile, sn(lNormalizza)));
        return xmlDeleghe;
    }
    QString LeggiElementoXml(const QString &cXml, const QString &cElemento) override
    {
        registra(QStringLiteral("LeggiElementoXml(") + cElemento + QLatin1Char(')'));
        // An empty document has no elements, whatever elementi holds, so leaving xmlDeleghe empty
        // plays the case of a document that could not be read.
        return cXml.isEmpty() ? QString() : elementi.value(cElemento);
    }

    // FlussiSdI
    void ImportaFlussiRicevuti(const QString &cCodiceFiscale, const QString &cConnessione) override
    {
        registra(QStringLiteral("ImportaFlussiRicevuti(%1,%2)").arg(cCodiceFiscale, cConnessione));
    }
    // A plain query, like Aperta and Finestra: it writes no log entry and, as it does not pass
    // through registra, chiamataCheFallisce has no effect on it.
    QString ProgressiviScartati() override { return scartati; }
    void AvvisoPacchettiNonInviati(const QString &cConnessione) override
    {
        registra(QStringLiteral("AvvisoPacchettiNonInviati(") + cConnessione + QLatin1Char(')'));
    }
    void SegnalaFileSenzaNotifica(const QString &cConnessione) override
    {
        registra(QStringLiteral("SegnalaFileSenzaNotifica(") + cConnessione + QLatin1Char(')'));
    }

    // HubSdI
    void AzzeraArchivioHubScelto() override { registra(QStringLiteral("AzzeraArchivioHubScelto")); }

    // FinestraPratiche
    void MostraInterventiAssistenza(QWidget *) override { registra(QStringLiteral("MostraInterventiAssistenza")); }

    // FinestraSigleIva
    bool Aperta() override { return sigleIvaAperta; }
    void RileggeDatabase() override { registra(QStringLiteral("RileggeDatabase")); }

    // LibreriaClassi
    void VerificaLibreriaClassi() override { registra(QStringLiteral("VerificaLibreriaClassi")); }

private:
    // Common path of the recorded calls. The entry is written before the possible throw, so the
    // failing call is itself visible in the log.
    void registra(const QString &voce)
    {
        log << voce;
        // The name is the text before the first parenthesis: "Abilita(true)" gives "Abilita", and
        // "DisplayMRUList", having none, is taken whole. Thus chiamataCheFallisce holds a bare
        // name and matches whatever the arguments are.
        const QString nome = voce.section(QLatin1Char('('), 0, 0);
        if (!chiamataCheFallisce.isEmpty() && nome == chiamataCheFallisce)
            throw Errore(3146, QStringLiteral("Guasto simulato in ") + nome, nome);
    }

    tqSistema::RisponditoreMessaggi m_precedente;
};

// The code tables the company session reads, in programma()/Tabelle.db:
// TipoCassa and TipoAltreRitenute with two rows each, ASWSigleIva with the
// given references (AswCod, AswNatura, AswDescrizione, EsenteBollo).
struct RiferimentoIva
{
    // Primary key of ASWSigleIva, compared without regard to case: two references differing only
    // in case make the insertion fail.
    QString cod;
    QString natura;
    QString descrizione;
    bool esenteBollo = false;
};

inline void CreaTabelle(const CartelleDiProva &cartelle, const QList<RiferimentoIva> &riferimenti = {})
{
    const QString file = cartelle.programma() + QStringLiteral("Tabelle.db");
    // The CREATE TABLE statements below have no IF NOT EXISTS, so a file left by an earlier call
    // would make them fail.
    QFile::remove(file);
    auto c = tg::Connessione::Apri(file, true);
    c->Esegui(QStringLiteral("CREATE TABLE TipoCassa (Sigla TEXT(4) COLLATE NOCASE PRIMARY KEY, "
                             "Descrizione TEXT(100) COLLATE NOCASE, DescrizioneBreve TEXT(30) COLLATE NOCASE)"));
    c->Esegui(QStringLiteral("CREATE TABLE TipoAltreRitenute (Sigla TEXT(4) COLLATE NOCASE PRIMARY KEY, "
                             "Descrizione TEXT(60) COLLATE NOCASE, DescrizioneBreve TEXT(30) COLLATE NOCASE)"));
    c->Esegui(QStringLiteral("CREATE TABLE ASWSigleIva (AswCod TEXT(10) COLLATE NOCASE PRIMARY KEY, "
                             "AswNatura TEXT(10) COLLATE NOCASE, AswDescrizione TEXT(100) COLLATE NOCASE, "
                             "EsenteBollo BOOLEAN)"));
    c->Esegui(QStringLiteral("INSERT INTO TipoCassa VALUES ('TC01', 'Cassa nazionale di previdenza forense', "
                             "'Cassa Forense'), ('TC04', 'Cassa ingegneri e architetti', 'Inarcassa')"));
    c->Esegui(QStringLiteral("INSERT INTO TipoAltreRitenute VALUES ('RT03', 'Contributo INPS', 'Contributo INPS'), "
                             "('RT04', 'Contributo ENASARCO', 'Contributo ENASARCO')"));
    // The values are bound, not pasted into the text, so a description with an apostrophe needs no
    // escaping.
    for (const auto &r : riferimenti)
        c->Esegui(QStringLiteral("INSERT INTO ASWSigleIva VALUES (?, ?, ?, ?)"),
                  {r.cod, r.natura, r.descrizione, r.esenteBollo});
    // Closed here so that ApriTabelle starts from a complete file that no other connection is
    // using.
    c->Chiudi();
}

inline bool ApriTabelle(const CartelleDiProva &cartelle)
{
    return tg::ApriDatabase(tg::PercorsoProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"),
                            cartelle.programma());
}

} // namespace AziendaDiProva
