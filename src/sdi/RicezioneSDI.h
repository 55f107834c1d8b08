#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class cClientFtp;

// The start-up reception from the intermediary, without widgets: the
// service data (the delegation list as XML and PDF, into path slot 15) and
// the packages of the installation's mailbox (names ending ".ZIP", into slot
// 16 with a copy in slot 17, each recorded in MultiDiarioFlussiSDI of
// GestioneFE), each on an FTP session of its own. Every command is given and
// waited for, yielding to the event loop; the FTP layer's own time limits
// end a command the server does not answer. A file is taken only under a
// plain name; it is downloaded under a temporary name, checked, put in
// place, and only then deleted from the server.
class RicezioneSDI : public QObject
{
    Q_OBJECT

public:
    explicit RicezioneSDI(QObject *parent = nullptr);
    ~RicezioneSDI() override;

    // The two steps. Collega opens a session on the service folder
    // (lDatiServizio) or on the mailbox folder; false on a failure (the
    // settings missing: lErroreImpostazioni set), whose cause Causa tells.
    [[nodiscard]] bool Collega(bool lDatiServizio);
    // Downloads the installation's ".xml" and ".pdf" (exact names); ends the session.
    void ScaricaDatiServizio();
    // Downloads and records every package; ends the session. False when
    // GestioneFE could not be opened (nothing downloaded).
    bool ScaricaPacchettiRicevuti();
    // Ends the session when one is open.
    void Scollega();

    int Conteggio() const { return m_conteggio; }
    bool NuoviDatiServizio() const { return m_nuoviDati; }
    bool ErroreImpostazioni() const { return m_erroreImpostazioni; }
    // What made the last Collega or ScaricaPacchettiRicevuti fail, in the
    // user's words (VerificaFtp::Causa): "accesso rifiutato dal server: ...",
    // "cartella DatiVersoClienti/DatiServizio non trovata sul server", ...
    const QString &Causa() const { return m_causa; }

    // The title of the messages about the exchange with the intermediary,
    // and their text for a cause: the start-up's reception and the send
    // window say the same.
    static const QString TitoloScambio;
    static QString TestoNonCollegato(const QString &cCausa);
    bool SessioneAperta() const { return bool(m_ftp); }
    // Names listed by the server and passed over (not plain file names).
    const QStringList &NomiScartati() const { return m_scartati; }

    // Writes the service page (path slot 15 + "DatiServizioVelmorasti.HTM")
    // from the template of the same name in the program folder, with every
    // "[@NomeFile]" replaced by the local address of the delegation list's
    // PDF, escaped for HTML. False when the template is missing or the page
    // cannot be written.
    static bool ScriviPaginaDatiServizio();
    static QString PaginaDatiServizio();
    static QString ModelloPaginaDatiServizio();

signals:
    // The session state text (cClientFtp::TestoStato).
    void Stato(const QString &cTesto);

private:
    bool Attendi(const std::function<void()> &comando);
    // Downloads nome into cartella: under a temporary name, then checked and
    // renamed. lZip: the file must read as a zip archive.
    bool Scarica(const QString &nome, const QString &cartella, bool lZip);
    QStringList Elenco();

    std::unique_ptr<cClientFtp> m_ftp;
    int m_esito = 0;
    bool m_fatto = false;
    int m_conteggio = 0;
    bool m_nuoviDati = false;
    bool m_erroreImpostazioni = false;
    QString m_causa;
    QStringList m_scartati;
};
