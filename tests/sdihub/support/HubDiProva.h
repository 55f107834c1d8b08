#pragma once

// The intermediary's hub in a temporary data folder, for the tests of the
// hub's folder:
//
//     HubDiProva hub;                                  // company 0001 with GestioneSDI.db open as dbSDI
//     const qint32 d = hub.delega("01234567890", "01234567890", "Alfa srl");
//     hub.flusso(d, {{"PathCartella", "C001"}, {"TipoFlussoMittente", 1}, {"TipoFlussoDestinatario", 2}});
//     hub.pacchettoCliente("IT01234567890_00001.ZIP", {ZipDiProva::File("IT01234567890_A0001.xml", xml)});
//
// Both roots of the hub (the working share and the exchange server) lie in
// the test's temporary folder with every folder the hub reads, and the
// settings point there (node "01234567890").

#include "support/AziendaDiProva.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class CertificatiDiProva;
namespace ZipDiProva {
struct Voce;
}

class HubDiProva : public AziendaDiProva::Azienda
{
public:
    HubDiProva();
    ~HubDiProva() override;

    static const QString Nodo;

    QString radiceSdiLocale() const { return cartelle.radice() + QStringLiteral("SdiLocale/"); }
    QString radiceScambio() const { return cartelle.radice() + QStringLiteral("ScambioSdI/"); }
    QString cartellaDeleghe() const { return cartelle.radice() + QStringLiteral("Documenti/DelegheFE/"); }
    QString fileHub() const { return cartelle.azienda(Codice) + QStringLiteral("GestioneSDI.db"); }

    // The hub's connection (dbSDI).
    std::shared_ptr<tqGestioneTabelle::Connessione> hub() const;
    // Another PC on the hub database.
    std::shared_ptr<tqGestioneTabelle::Connessione> altroPcHub() const;
    // A row written through the hub's connection; its ID.
    qint32 riga(const QString &tabella, const AziendaDiProva::Riga &valori) const;
    QVariant valoreHub(const QString &sql, const QVariantList &valori = {}) const;
    int righeHub(const QString &tabella) const;

    // A delegating company; its ID.
    qint32 delega(const QString &codiceFiscale, const QString &partitaIva, const QString &nominativo,
                  const QString &nominativo2 = QString()) const;
    // A flow of the delegation (fields by name); its ID.
    qint32 flusso(qint32 idDelega, const AziendaDiProva::Riga &campi) const;

    // The web transfer job brings a client package: the zip of the entries
    // into TempDatiDaClienti and StoricoDatiDaClienti, its kind-A row
    // (written at quando, now when invalid). Returns the row's ID.
    qint32 pacchettoCliente(const QString &nome, const QList<ZipDiProva::Voce> &voci,
                            const QDateTime &quando = QDateTime()) const;
    // ... a kind-E row (the copy of an issued invoice waiting in TempDatiVersoClienti).
    qint32 copiaFatturaEmessa(const QString &nome, const QString &identificativo) const;

    // The hub's certificates in CERTS of the working share, the signing
    // settings pointed there; false with openssl's words when not made.
    [[nodiscard]] bool creaCertificati();
    CertificatiDiProva *certificati() const { return m_certificati.get(); }

private:
    std::unique_ptr<CertificatiDiProva> m_certificati;
};
