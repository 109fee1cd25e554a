// The library's default connection parameters, shown. No state gate.
#ifndef WNCTL_FRONTEND_REPORTS_CONNECT_PARAMETERS_REPORT_H_
#define WNCTL_FRONTEND_REPORTS_CONNECT_PARAMETERS_REPORT_H_

int ShowDefaultConnectParameters();

#endif  // WNCTL_FRONTEND_REPORTS_CONNECT_PARAMETERS_REPORT_H_
